#!/usr/bin/env bash
# The release files as scripts/windows makes them when given a certificate:
# with a code-signing certificate made here, profchamp.exe (in the zip and in
# the installer) and the installer itself carry Authenticode signatures that
# osslsigncode verifies against that certificate; the password never shows,
# neither in what the scripts print nor on any command line they run; with the
# timestamp server out of reach the files are signed without a timestamp, and
# a warning says so; SHA256SUMS holds one line per release file, which
# sha256sum -c finds matching the files as published.
# Usage: release_signing.sh PROFCHAMP.EXE VERSION
set -euo pipefail

exe="$1"
version="$2"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$here/../lib/scratch.sh"

for tool in osslsigncode openssl strace wixl msiinfo msiextract xmllint unzip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/windows-deps installs it)"; exit 77; }
done

# A self-signed code-signing certificate and its key, in a PKCS#12 file
# locked by a password.
password="mot-de-passe-$RANDOM$RANDOM"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/certificate.pem" -days 2 \
    -subj "/CN=Profchamp test signer" -addext "keyUsage=critical,digitalSignature" \
    -addext "extendedKeyUsage=codeSigning" >/dev/null 2>&1 || fail "openssl could not make a certificate"
password_for_openssl="$password" openssl pkcs12 -export -in "$work/certificate.pem" -inkey "$work/key.pem" \
    -out "$work/signer.p12" -passout env:password_for_openssl >/dev/null 2>&1 ||
    fail "openssl could not make the PKCS#12 file"

mkdir "$work/stage"
cp "$exe" "$work/stage/profchamp.exe"
cp "$root/data/profchamp.html" "$work/stage/profchamp.html"

# Signed as a release is, every program the scripts start watched: a
# timestamp server that refuses connections stands for a machine without
# network.
PROFCHAMP_SIGNING_CERTIFICATE="$work/signer.p12" PROFCHAMP_SIGNING_PASSWORD="$password" \
    PROFCHAMP_TIMESTAMP_URL="http://127.0.0.1:9" \
    strace -f -qq -s 4096 -e trace=execve -e signal=none -o "$work/commands" \
    "$root/scripts/windows-pack" "$work/stage" "$version" "$work/dist" >"$work/program.log" 2>&1 ||
    fail "scripts/windows-pack with a certificate: status $?"
! grep -qF -- "$password" "$work/program.log" || fail "the password was printed"
grep -q 'execve(".*osslsigncode"' "$work/commands" || fail "osslsigncode never ran"
! grep -F -- "$password" "$work/commands" || fail "the password was on a command line"
grep -q "warning: profchamp.exe signed without a timestamp" "$work/program.log" ||
    fail "no warning that profchamp.exe has no timestamp"
package="profchamp-$version-windows-x86_64"
grep -q "warning: $package.msi signed without a timestamp" "$work/program.log" ||
    fail "no warning that the installer has no timestamp"

# verify FILE WHAT: the signature checks out against the test's certificate.
verify() {
    osslsigncode verify -CAfile "$work/certificate.pem" -in "$1" >"$work/verify.log" 2>&1 ||
        { cat "$work/verify.log" >&2; fail "$2: no valid signature"; }
    grep -q 'Subject: /CN=Profchamp test signer' "$work/verify.log" || fail "$2: signed by another certificate"
}
verify "$work/dist/$package.msi" "the installer"
mkdir "$work/zip" "$work/msi"
unzip -q "$work/dist/$package.zip" -d "$work/zip"
verify "$work/zip/profchamp.exe" "profchamp.exe in the zip"
(cd "$work/msi" && msiextract "$work/dist/$package.msi" >/dev/null) || fail "msiextract cannot unpack the installer"
installed="$(find "$work/msi" -name profchamp.exe)"
[ -n "$installed" ] || fail "no profchamp.exe in the installer"
verify "$installed" "profchamp.exe in the installer"

# One line per release file, each matching the file as published.
[ "$(cut -d' ' -f3 "$work/dist/SHA256SUMS" | sort | tr '\n' ' ')" = "$package.msi $package.zip " ] ||
    fail "SHA256SUMS lists: $(cut -d' ' -f3 "$work/dist/SHA256SUMS" | tr '\n' ' ')"
(cd "$work/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the release files"
echo "profchamp.exe (zip and installer) and the installer signed and verified, no timestamp without network, SHA256SUMS matching"
