#!/usr/bin/env bash
# Checks the show as an installed program: builds the Debian package (scripts/package.sh),
# installs it into a staging folder and plays from there with a fresh home, validates its
# desktop entry, metainfo and manual pages, runs lintian on it, then installs it with apt-get
# and plays it as an ordinary user with an empty home. The package (and a user this script
# made) are removed afterwards. Needs root. Prints "N passed, N failed" last.
set -uo pipefail
cd "$(dirname "$0")/.."
passed=0
failed=0
check() { # NAME COMMAND...: runs the command, counts and reports the result
  local name=$1
  shift
  local out
  if out=$("$@" 2>&1); then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    printf '%s\n' "$out" | tail -20 | sed 's/^/     /'
  fi
}

[ "$(id -u)" -eq 0 ] || { echo "package-check: run as root (it installs the package)" >&2; exit 64; }
bash scripts/install-deps.sh package-check
work=$(mktemp -d /tmp/trox-package-check.XXXXXX)
if ! bash scripts/package.sh >"$work/package.log" 2>&1; then
  tail -n 40 "$work/package.log"
  echo "package-check: the package could not be built" >&2
  rm -rf "$work"
  exit 1
fi
deb=$(tail -n 1 "$work/package.log")
echo "package: $deb"
# Packed again from the same commit, the package is byte for byte the same.
first_sum=$(sha256sum <"$deb")
reproducible() {
  sleep 1 # a packing that takes the staging time would now differ
  bash scripts/package.sh >"$work/package-again.log" 2>&1 &&
    [ "$(sha256sum <"$deb")" = "$first_sum" ]
}
user=trox-check
made_user=0
installed=0
cleanup() {
  [ $installed -eq 1 ] && apt-get -o DPkg::Lock::Timeout=900 purge -y -qq trox >/dev/null 2>&1
  [ $made_user -eq 1 ] && userdel "$user" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
check "packing the same commit twice gives the same bytes" reproducible

# A clean environment: a fresh home and nothing from this shell but the path.
fresh() { # HOME COMMAND...
  local home=$1
  shift
  env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" "$@"
}

# --- The staging folder: the package's files under a folder of their own.
stage=$work/stage
dpkg-deb -x "$deb" "$stage"
mkdir -p "$work/home-stage" "$work/elsewhere"
staged_run() {
  cd "$work/elsewhere" &&
    fresh "$work/home-stage" "$stage/usr/bin/trox" --offline --max-frames 700 >"$work/stage.out" 2>&1 &&
    grep -q "saved the default sound settings" "$work/stage.out" &&
    [ "$(stat -c %s "$work/home-stage/.config/trox/trox.cfg")" -eq 14 ]
}
check "staged trox plays its own data with a fresh home, saving the default settings" staged_run
staged_again() {
  cd "$work/elsewhere" &&
    fresh "$work/home-stage" "$stage/usr/bin/trox" --offline --max-frames 70 >"$work/again.out" 2>&1 &&
    ! grep -q "saved" "$work/again.out"
}
check "staged trox plays again with the settings it saved" staged_again
staged_setup() {
  cd "$work/elsewhere" &&
    fresh "$work/home-stage" "$stage/usr/bin/trox-setup" --device none </dev/null &&
    fresh "$work/home-stage" "$stage/usr/bin/trox-setup" --show | grep -q "No sound"
}
check "staged trox-setup writes the user's settings" staged_setup
named_refusal() {
  mkdir -p "$work/named" &&
    out=$(fresh "$work/home-stage" "$stage/usr/bin/trox" --data "$work/named" --offline) &&
    [ "$(printf '%s\n' "$out" | head -n 1)" = "YOU MUST RUN SETUP FIRST." ]
}
check "a named data folder without trox.cfg still gets the show's refusal, exit 0" named_refusal

# --- Validators on what the package installs.
id=$(basename "$(ls "$stage"/usr/share/applications/*.desktop)" .desktop)
check "desktop-file-validate" desktop-file-validate "$stage/usr/share/applications/$id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$stage/usr/share/metainfo/$id.metainfo.xml"
man_page() { [ -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -Tutf8 -Z "$1" 2>&1 >/dev/null)" ]; }
for page in trox trox-setup; do
  check "man -l $page.6" man_page "$stage/usr/share/man/man6/$page.6.gz"
done
lintian_clean() {
  lintian --pedantic "$deb" >"$work/lintian.out" 2>&1
  cat "$work/lintian.out"
  ! grep -qE '^(E|W):' "$work/lintian.out"
}
check "lintian --pedantic shows no errors and no warnings" lintian_clean
grep -E '^(W|E):' "$work/lintian.out" | sed 's/^/     lintian: /'

# --- The package installed with apt-get and played by an ordinary user with an empty home.
install_package() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq "$deb"
}
installed=1
check "apt-get install ./$(basename "$deb")" install_package
if ! id "$user" >/dev/null 2>&1; then
  useradd --system --no-create-home --shell /usr/sbin/nologin "$user" && made_user=1
fi
home=$work/home-user
mkdir -p "$home" && chown "$user" "$home"
user_run() {
  cd "$home" &&
    runuser -u "$user" -- env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" \
      trox --offline --max-frames 700 &&
    [ -f "$home/.config/trox/trox.cfg" ]
}
check "trox --offline --max-frames 700 as $user with an empty home" user_run
check "man trox finds the installed page" man -w trox
check "trox --help says where files are looked for" sh -c 'trox --help | grep -q XDG_CONFIG_HOME'
completion() {
  bash -c 'source /usr/share/bash-completion/completions/trox &&
    COMP_WORDS=(trox --until main.) COMP_CWORD=2 && _trox && [ "${#COMPREPLY[@]}" -eq 8 ]' &&
    bash -c 'source /usr/share/bash-completion/completions/trox-setup &&
      COMP_WORDS=(trox-setup --dev) COMP_CWORD=1 && _trox_setup && [ "${COMPREPLY[*]}" = --device ]'
}
check "the installed bash completions complete trox and trox-setup" completion
check "trox-setup --version" sh -c 'trox-setup --version | grep -q "^trox-setup "'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
