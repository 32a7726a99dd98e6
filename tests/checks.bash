# The test scripts' one-line checks: sourced, gives check() and the count of
# failed checks in $fails (the script exits with it at the end).
fails=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; fails=$((fails + 1)); fi
}
