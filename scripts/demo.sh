#!/usr/bin/env bash
# The main job: collector -> data files -> importer -> host database, on the embedded databases.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "The demo pipeline is not built yet: the foundation, data files and databases come first."
echo "Run 'bash scripts/test.sh' to build and test what exists."
