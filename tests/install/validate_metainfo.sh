#!/bin/sh
# The AppStream entry as software centres read it (no network), with the
# validator of the release this runs on.
# Usage: validate_metainfo.sh METAINFO
set -eu
metainfo=$1

# We own no web site to give as the homepage: the one check that asks for it
# (a warning since AppStream 1.0) is lowered to a note. Validators that
# predate that check refuse to lower a check they do not know.
lowered=--override=url-homepage-missing=info
if appstreamcli validate --no-net "$lowered" "$metainfo" 2>&1 | grep -q "'url-homepage-missing' is not recognized"; then
  lowered=
fi
exec appstreamcli validate --no-net $lowered "$metainfo"
