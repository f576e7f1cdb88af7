# Sourced by the scripts that run the app against the development backend (./run and the
# driver runs of tests/e2e). start_backend SERVER_BINARY OUTPUT_FILE [ARG...] starts
# quillora-server on a free loopback port (with the extra arguments, faults for example) and
# waits until it listens: backend_url is then "http://127.0.0.1:PORT/"
# and backend_pid its process (stopped by stop_backend, which the caller's EXIT trap runs).
# Returns 1, with the server's output on standard output, when it did not start.
start_backend() {
  local server=$1 out=$2
  shift 2
  backend_url=""
  "$server" --port 0 "$@" >"$out" 2>&1 &
  backend_pid=$!
  # Up to ten seconds: a loaded machine may be slow to start it.
  for _ in $(seq 1 200); do
    backend_url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$out" | head -n 1 || true)
    [ -n "$backend_url" ] && return 0
    sleep 0.05
  done
  cat "$out"
  return 1
}

stop_backend() {
  if [ -n "${backend_pid:-}" ]; then
    kill "$backend_pid" 2>/dev/null || true
    wait "$backend_pid" 2>/dev/null || true
    backend_pid=""
  fi
}
