# Sourced by the scripts that start the app or the backend. exit_text STATUS tells how a
# process ended from the status the shell gave ($?), naming the signal when one ended it:
#   exit_text 0    -> "exit status 0"
#   exit_text 2    -> "exit status 2"
#   exit_text 139  -> "exit status 139: ended by signal 11 (SEGV)"
# (The shell reports a death by signal N as 128 + N.)
exit_text() {
  local status=$1 name
  if [ "$status" -gt 128 ] && [ "$status" -lt 160 ]; then
    name=$(kill -l "$((status - 128))" 2>/dev/null || echo "?")
    echo "exit status $status: ended by signal $((status - 128)) ($name)"
  else
    echo "exit status $status"
  fi
}
