#!/usr/bin/env bash
# Fails when a line this change touches differs from what clang-format makes of it. The change
# is everything since the merge base with the upstream branch (else main), or the last commit
# when the checkout is that branch itself, plus what is not committed yet.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git rev-parse -q --verify HEAD >/dev/null 2>&1; then
  echo "format check skipped: not a git checkout"
  exit 0
fi
command -v git-clang-format >/dev/null || { echo "missing git-clang-format (scripts/install-deps.sh installs it)" >&2; exit 1; }

head=$(git rev-parse HEAD)
base=""
for ref in "$(git rev-parse -q --abbrev-ref --symbolic-full-name '@{upstream}' 2>/dev/null)" origin/main main; do
  if [ -n "$ref" ] && git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
    base=$(git merge-base HEAD "$ref" || true)
    [ -n "$base" ] && break
  fi
done
if [ -z "$base" ] || [ "$base" = "$head" ]; then
  base=$(git rev-parse -q --verify 'HEAD~1^{commit}' || echo "$head")
fi

# git-clang-format prints one of these two lines when there is nothing to mend; its exit
# status does not tell.
out=$(git clang-format --diff --extensions cpp,h,inc "$base" --)
case "$out" in
  "no modified files to format" | "clang-format did not modify any files") exit 0 ;;
esac
printf '%s\n' "$out"
echo "FAIL: the lines above are not formatted; run: git clang-format $base" >&2
exit 1
