# Sourced by the start-up benchmarks: fresh_root ROOT OUTPUT_PORT empties the data root and
# writes settings that skip the first start's questions, with OUTPUT_PORT as output 1 and
# no input.
fresh_root() {
  rm -rf "${1:?}"/*
  mkdir -p "$1/Application Data/Config"
  cat >"$1/Application Data/Config/Settings.ini" <<EOT
[Global Settings]
first_time_run=0
[Don't Show]
dont_show_welcome_message=1
[MIDI Output Ports]
midi_output_port_01=$2
[MIDI Input Ports]
midi_input_port_01=Allow No Input
EOT
}
