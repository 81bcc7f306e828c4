#!/usr/bin/env bash
# Checks every C++ file of src/, tests/, bench/ and fuzz/ against the repository's
# .clang-format and names those that differ; exit 1 when any does.
#   tools/check-format.sh            check
#   tools/check-format.sh --fix      format them in place instead
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format is not installed" >&2
  exit 1
fi
fix=false
[ "${1:-}" = --fix ] && fix=true
differ=0
while IFS= read -r -d '' file; do
  if $fix; then
    "$format" -i "$file"
  elif ! "$format" "$file" | cmp -s - "$file"; then
    echo "$file"
    differ=$((differ + 1))
  fi
done < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "$differ" -gt 0 ]; then
  echo "check-format: $differ files differ from .clang-format (tools/check-format.sh --fix formats them)" >&2
  exit 1
fi
