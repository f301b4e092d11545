#!/usr/bin/env bash
# Builds the Debian package of the show (build-package/trox_VERSION_ARCH.deb): installs what
# building it takes, builds the programs in Release with Debian's hardening flags, writes the
# default data set, icons and manual pages, and packs them with CPack. Prints the package's
# path on its last line. Packing the same commit again gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
build=build-package
# The package's dates are the last commit's, so that packing one commit twice gives the same
# bytes (without git history, the changelog's date).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)
fi
export SOURCE_DATE_EPOCH
# Debian's own compiler and linker flags (fortified, read-only relocations, bound at start).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# GCC 12 at -O2 reports string copies in the standard library as overlapping (a false alarm
# of its -Wrestrict, GCC bug 105329); the rest of the warnings stay on.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -Wno-restrict"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTROX_TESTS=OFF -DTROX_BENCH=OFF -DTROX_CCACHE=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j2 --target trox trox-setup trox-install-files
rm -f "$build"/trox_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/trox_*.deb
