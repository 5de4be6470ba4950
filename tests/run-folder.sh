# Sourced by the run scripts: makes $run_folder, a fresh temporary folder that goes with
# the sourcing shell and every process it starts, however they end (a SIGKILL, which no
# trap sees, included): they hold a lock on a file in it (descriptor 7), and a watcher
# started first takes that lock, which it gets once they have all ended, and removes the
# folder. A process that must not keep the folder closes descriptor 7.
run_folder=$(mktemp -d)
exec 7>"$run_folder/.run"
flock -x 7
# The watcher ignores what stops the run (a terminal's Ctrl+C reaches the whole group)
# and holds neither the lock nor this run's output.
(trap '' INT TERM HUP; exec flock -x "$run_folder/.run" rm -rf "$run_folder") 7>&- </dev/null >/dev/null 2>&1 &
