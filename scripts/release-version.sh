#!/usr/bin/env bash
# Prints the game's version: the one place the release scripts take it from.
set -euo pipefail
cd "$(dirname "$0")/.."
sed -n 's/^const std::string VERSION = "\(.*\)";/\1/p' src/main.cpp
