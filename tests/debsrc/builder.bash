# as_builder CMD...: CMD as a packager runs it, as an ordinary user (as root:
# the nobody account) in a network namespace with no network, in a clean
# environment with HOME=$out/home. Sourced after out= is set.
as_builder() {
  local env=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$out/home" LC_ALL=C.UTF-8
    DEB_BUILD_OPTIONS="parallel=$(nproc)")
  if [ "$(id -u)" -eq 0 ]; then
    unshare --net -- setpriv --reuid=nobody --regid=nogroup --clear-groups -- "${env[@]}" "$@"
  else
    unshare --user --map-current-user --net -- "${env[@]}" "$@"
  fi
}
