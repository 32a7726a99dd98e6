# Sourced by the scripts that configure a build: CI builds (CI=true in the
# environment, as .ci/run is run and the Makefile passes on) treat every
# compiler warning as an error. WERROR_OPTION is the CMake option that says so.
if [ "${CI:-}" = true ]; then
  WERROR_OPTION=-DCMAKE_COMPILE_WARNING_AS_ERROR:BOOL=ON
else
  WERROR_OPTION=-DCMAKE_COMPILE_WARNING_AS_ERROR:BOOL=OFF
fi
