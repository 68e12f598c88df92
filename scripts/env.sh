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

# Under clang the largest libraries precompile their common headers (ORV_PCH): the compiler cache
# reuses such units only when told to accept the header's macros and times as they are.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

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

# orv_configure <release|asan> <dir> [cmake arguments...]: configures <dir> with Ninja.
# release: gcc -O2 without debug information (half the compile time of the tests goes to it).
# asan: clang -O0 with line tables, AddressSanitizer and UndefinedBehaviorSanitizer.
# Warnings are errors in both, in CI and at the desk alike, so both compile with the same flags
# and share the compiler cache (ORV_WERROR=0 turns that off).
orv_configure() {
  local kind=$1 dir=$2 flags
  shift 2
  case "$kind" in
    release) flags=(-DCMAKE_BUILD_TYPE=Release -DORV_BUILD_BENCH=ON
      "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG") ;;
    asan) flags=(-DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
      -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only) ;;
    *) echo "orv_configure: unknown build kind $kind" >&2; return 2 ;;
  esac
  if [ "${ORV_WERROR:-1}" != 0 ]; then
    flags+=(-DORV_WERROR=ON)
  else
    flags+=(-DORV_WERROR=OFF)
  fi
  orv_check_build_dir "$dir" || return 2
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" "$@" >/dev/null
}
