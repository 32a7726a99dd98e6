# The two commands: `make run` plays the game, `make test` runs every test.
# Each target installs the groups of packages it needs first (scripts/setup.sh):
# `make run` only what the game needs, and builds only the game.
# `make bench` prints the performance figures and draws the frame times
# (build-release/frametimes.svg); BENCHARGS=--long adds the 20000-frame
# memory run.
BUILD ?= build
GEN ?= Ninja
# CI builds (CI=true in the environment) treat every compiler warning as an
# error (the scripts that configure builds of their own see CI too:
# scripts/werror.bash).
WERROR := $(if $(filter true,$(CI)),ON,OFF)
CMAKE_OPTIONS := -DCMAKE_COMPILE_WARNING_AS_ERROR:BOOL=$(WERROR)

.PHONY: all setup game build run test check bench bench-compare assets screenshots sanitize fuzz sweep longrun clean package package-test web web-run web-bench web-zip windows package-windows windows-bench linux-tarball bareroot-test release release-test

all: build

# The game's version: the VERSION file is the one place it is written
VERSION := $(file < VERSION)

SETUP = bash scripts/setup.sh
CONFIGURE = cmake -S . -B $(BUILD) -G $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_OPTIONS)

# Every group of packages
setup:
	@$(SETUP)

# A build tree made for playing has no test programs until `make build`
# or `make test` configures it with them.
CONFIGURE_ONCE = test -f $(BUILD)/build.ninja || $(CONFIGURE) -DQUARNVALE_TESTS=OFF

# The game program alone
game:
	@$(SETUP) game
	@$(CONFIGURE_ONCE)
	cmake --build $(BUILD) -j2 --target quarnvale

# Everything, test programs included
build:
	@$(SETUP) game test
	$(CONFIGURE) -DQUARNVALE_TESTS=ON
	cmake --build $(BUILD) -j2

run: game
	@bash scripts/run.sh $(BUILD)/quarnvale

test: build
	@$(SETUP) web windows package debsrc
	@bash scripts/test.sh $(BUILD)

# The edit loop: the unit and game programs case by case, the docs check,
# no browser, Wine, package or end-to-end runs (`make test` stays the whole suite)
check: build
	@bash scripts/test.sh $(BUILD) -L 'unit|game' -E '\.whole$$'

# The plot of frame times is drawn with Debian's matplotlib (setup group
# bench), so by Debian's python, not whichever python3 comes first on PATH.
PLOT_PYTHON := /usr/bin/python3
bench:
	@$(SETUP) game bench
	cmake -S . -B build-release -G $(GEN) -DCMAKE_BUILD_TYPE=Release -DQUARNVALE_BENCH=ON -DQUARNVALE_TESTS=OFF $(CMAKE_OPTIONS)
	cmake --build build-release -j2
	@BENCH_FRAMETIMES=$(CURDIR)/build-release/frametimes.csv bash scripts/bench.sh build-release $(BENCHARGS)
	@$(PLOT_PYTHON) scripts/benchplot.py build-release/frametimes.svg "working tree=build-release/frametimes.csv"

# The benchmark of REF and of this tree in alternate rounds, one table with
# the ratios: make bench-compare REF=main [ROUNDS=3] [BENCHARGS="--frames 300"]
# [HARDEN=1: this tree with the Debian package's hardening flags]
ROUNDS ?= 3
bench-compare:
	@$(SETUP) game bench
	@test -n "$(REF)" || { echo "usage: make bench-compare REF=<commit>"; exit 2; }
	@PLOT_PYTHON=$(PLOT_PYTHON) bash scripts/bench-compare.sh $(REF) $(ROUNDS) $(BENCHARGS)

assets:
	@$(SETUP) game
	@$(CONFIGURE_ONCE)
	cmake --build $(BUILD) -j2 --target tools
	@bash tools/genassets.sh $(BUILD)

# The pictures in docs/images, taken from the game frame by frame (the same
# frames every run)
screenshots:
	@$(SETUP) game tour
	@$(CONFIGURE_ONCE)
	cmake --build $(BUILD) -j2 --target screenshots
	@bash scripts/screenshots.sh $(BUILD)

clean:
	rm -rf $(BUILD) build-release build-asan build-deb build-dist build-ref-results
	git worktree remove --force build-ref 2>/dev/null || true

# The builds for the other platforms go below $(BUILD), where the tests
# build them too (and find them built).
WEBBUILD := $(BUILD)/web
WINBUILD := $(BUILD)/win
LINUXBUILD := $(BUILD)/linux

# The game in a browser (WebAssembly + WebGL 2): the page goes to
# build/web/site/ (the folder to publish: nothing else is in it; the build
# tree is build/web/cmake/), `make web-run` serves it on 127.0.0.1 (WEBPORT,
# 8018 by default), `make web-zip` packs it as quarnvale-<version>-web.zip
# with index.html at the top, as game-hosting sites take it.
WEBSITE := $(WEBBUILD)/site
WEBPORT ?= 8018
web:
	@$(SETUP) game web
	@bash scripts/web.sh $(WEBBUILD)

web-run: web
	@node web/serve.js $(WEBSITE) $(WEBPORT)

web-zip: web
	@bash scripts/web-zip.sh $(WEBSITE) quarnvale-$(VERSION)-web.zip

# The browser's figures (start-up, fps, frame times, download size) beside
# the desktop build's
web-bench: web
	@$(SETUP) bench
	cmake -S . -B build-release -G $(GEN) -DCMAKE_BUILD_TYPE=Release -DQUARNVALE_BENCH=ON -DQUARNVALE_TESTS=OFF $(CMAKE_OPTIONS)
	cmake --build build-release -j2
	@bash scripts/web-bench.sh build-release $(WEBSITE)

# The game for 64-bit Windows, cross-compiled: build/win/quarnvale.exe
windows:
	@$(SETUP) game windows
	@bash scripts/windows.sh $(WINBUILD)

# The zip for Windows players: ./quarnvale-<version>-win64.zip
package-windows:
	@$(SETUP) game windows
	@bash scripts/package-windows.sh $(WINBUILD)

# The Windows build's figures under Wine beside the Linux build's
windows-bench: package-windows
	@$(SETUP) bench
	cmake -S . -B build-release -G $(GEN) -DCMAKE_BUILD_TYPE=Release -DQUARNVALE_BENCH=ON -DQUARNVALE_TESTS=OFF $(CMAKE_OPTIONS)
	cmake --build build-release -j2 --target bench_frames empty_window
	@bash scripts/windows.sh $(WINBUILD) bench_frames empty_windows empty_window
	@bash scripts/windows-bench.sh build-release $(WINBUILD)

fuzz:
	@bash scripts/fuzz.sh

# The whole suite again with AddressSanitizer + UndefinedBehaviorSanitizer.
# Leak checking is off here: Mesa's leaks lose their stacks once its driver is
# unloaded, so they cannot be told apart from ours (run with detect_leaks=1 and
# scripts/lsan.supp to look for leaks by hand).
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:strict_string_checks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 QUARNVALE_LONGRUN_FRAMES=5000
sanitize:
	@$(SETUP) game test
	cmake -S . -B build-asan -G $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNVALE_SANITIZE=ON $(CMAKE_OPTIONS)
	cmake --build build-asan -j2
	@# The end-to-end scripts stay with `make test`: they wait for windows and
	@# screenshots with time limits that the sanitizer slowdown throws off.
	@# The browser tests play the WebAssembly build, which these flags do not touch,
	@# and the release_ cases a Release build of their own.
	@$(SANITIZER_ENV) bash scripts/test.sh build-asan -E "^(e2e|web|wine|debsrc|release)_"

# Every asset under res/ damaged in every way, one run of the game each
sweep: build
	@SWEEP_ALL=1 bash tests/e2e/sweep.sh $(BUILD)/quarnvale .

# 100 000 frames of scripted play (prints resident memory figures), every
# edge and corner of the map crossed, and the swim from the spawn across the
# far corner; under glibc's heap checks (freed memory scribbled over)
longrun: build
	@cd $(BUILD)/run && QUARNVALE_LONGRUN_FRAMES=100000 LIBGL_ALWAYS_SOFTWARE=1 \
	  LD_PRELOAD=libc_malloc_debug.so.0 GLIBC_TUNABLES=glibc.malloc.check=3 MALLOC_PERTURB_=165 \
	  xvfb-run -a -s "-screen 0 1920x1080x24" ../tests/test_longrun \
	  --gtest_filter=longrun.play_keeps_memory_flat_and_gl_clean:mapedge.*

# The Debian package, built by dpkg-buildpackage from debian/ in a copy of
# this tree (build-deb/quarnvale-<version>/), copied here:
# ./quarnvale_<version>_<arch>.deb
package:
	@$(SETUP) package
	@bash scripts/package.sh build-deb
	cp build-deb/quarnvale_*.deb .

# Installs that package with apt, plays it as a user made for the test, removes
# it (root only; CI checks the released one through release-test)
package-test: package
	@$(SETUP) tour
	@bash tests/system/apt.sh $$(ls build-deb/quarnvale_[0-9]*.deb) .

# The archive for Linux players on any distribution (glibc 2.34 or newer):
# ./quarnvale-<version>-linux-x86_64.tar.gz (built in build/linux/)
LINUX_TARBALL = $(LINUXBUILD)/quarnvale-$(VERSION)-linux-x86_64.tar.gz
linux-tarball:
	@$(SETUP) game
	@bash scripts/linux-tarball.sh $(LINUXBUILD)

# That archive played in a minimal Debian root made by mmdebstrap (kept in
# ~/.cache/quarnvale/bareroot for the next run; root only; CI plays the
# released one through release-test)
bareroot-test: linux-tarball
	@$(SETUP) bareroot
	@bash tests/release/tarball.sh $(LINUX_TARBALL)
	@bash tests/release/bareroot.sh $(LINUX_TARBALL)

# Every way to play from the commit checked out (a clean tree), built afresh
# in build-dist/ into dist/: the source tarball, the Debian source and binary
# packages, the Linux tarball, the Windows and browser zips, release notes
# and SHA256SUMS; the same bytes on every run
release:
	@$(SETUP) game web windows package
	@bash scripts/release.sh dist

# Every artifact in dist/ checked as its player meets it, each drawing the
# desktop game's frames (root only; CI runs it)
release-test:
	@$(SETUP) tour bareroot web windows package
	@bash tests/release/all.sh dist build-dist/win
