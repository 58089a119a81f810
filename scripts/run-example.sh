#!/usr/bin/env bash
# Builds everything and runs the main job on the bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build
build/pexal < examples/pexal_session.txt
