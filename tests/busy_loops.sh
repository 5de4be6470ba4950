# Sourced by bash scripts that run beside busy loops: start_busy_loops N starts N loops
# that keep a core each busy and get SIGKILL when the script dies, however it ends;
# stop_busy_loops ends them (call it from the script's EXIT trap).
busy_loop_pids=()
start_busy_loops() {
  local _
  for _ in $(seq "$1"); do
    setpriv --pdeathsig KILL sh -c 'while :; do :; done' &
    busy_loop_pids+=($!)
  done
}
stop_busy_loops() {
  local pid
  for pid in "${busy_loop_pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${busy_loop_pids[@]}"; do wait "$pid" 2>/dev/null; done
  busy_loop_pids=()
}
