# Sourced by the scripts: what they share about the build folders and the sanitizer runs.

# The build folders belong to the scripts, which configure them with Ninja. One configured by
# hand with another generator cannot be reused; say so instead of failing in CMake.
orv_check_build_dir() {
  local dir=$1 cache=$1/CMakeCache.txt generator
  [ -f "$cache" ] || return 0
  generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
  [ -z "$generator" ] || [ "$generator" = Ninja ] && return 0
  cat >&2 <<MSG
$dir/ was configured with the "$generator" generator; the scripts build $dir/ with Ninja.
Keep your own build in another folder (mv $dir $dir-mine, or cmake -B $dir-mine), or
remove it (rm -rf $dir), then run the script again.
MSG
  return 1
}

# Sanitizer and fuzzer reports name files and lines only when they find the symbolizer of the
# clang that built them.
orv_use_symbolizer() {
  local major path
  major=$(clang -dumpversion 2>/dev/null | cut -d. -f1)
  path=$(command -v "llvm-symbolizer-$major" || command -v llvm-symbolizer || true)
  if [ -n "$path" ]; then
    export ASAN_SYMBOLIZER_PATH=$path UBSAN_SYMBOLIZER_PATH=$path
  fi
}
