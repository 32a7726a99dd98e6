# The two commands: `make run` plays the game, `make test` runs every test.
# Both install what they need first (scripts/setup.sh).
# `make bench` prints the performance figures; BENCHARGS=--long adds the
# 20000-frame memory run.
BUILD ?= build
GEN ?= Ninja

.PHONY: all setup build run test bench assets sanitize fuzz clean

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j2

run: build
	@bash scripts/run.sh $(BUILD)/quarnvale

test: build
	@bash scripts/test.sh $(BUILD)

bench: setup
	cmake -S . -B build-release -G $(GEN) -DCMAKE_BUILD_TYPE=Release -DQUARNVALE_BENCH=ON -DQUARNVALE_TESTS=OFF
	cmake --build build-release -j2
	@bash scripts/bench.sh build-release $(BENCHARGS)

assets: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j2 --target tools
	@bash tools/genassets.sh $(BUILD)

clean:
	rm -rf $(BUILD) build-release build-asan

fuzz: setup
	@bash scripts/fuzz.sh

# The whole suite again with AddressSanitizer + UndefinedBehaviorSanitizer
sanitize: setup
	cmake -S . -B build-asan -G $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNVALE_SANITIZE=ON
	cmake --build build-asan -j2
	@bash scripts/test.sh build-asan
