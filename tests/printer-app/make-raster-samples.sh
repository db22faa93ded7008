#!/bin/bash
# Makes, with Ghostscript, every PWG raster sample that CUPS's
# ipp-everywhere.test names (Debian ships none), in the folder given: the
# test is copied there and finds them beside itself. Pages of text and two
# colour areas; documents have three pages, the others one.
#
#   make-raster-samples.sh FOLDER
set -euo pipefail
dir=$1
cp /usr/share/cups/ipptool/ipp-everywhere.test "$dir/"
cd "$dir"
cat > page.ps <<'PS'
%!PS
/pages where { pop } { /pages 1 def } ifelse
1 1 pages {
  /n exch def
  /Helvetica findfont 36 scalefont setfont
  1 0 0 setrgbcolor 36 36 moveto (Page ) show n 3 string cvs show
  0 0 1 setrgbcolor 36 100 200 100 rectfill
  showpage
} for
PS
grep -h '^\s*FILE' ipp-everywhere.test | awk '{print $2}' | sort -u | while read -r f; do
  mkdir -p "$(dirname "$f")"
  b=$(basename "$f" .pwg)
  res=${b##*-}; res=${res%dpi}
  case "$b" in
    *black-1*) cs=3; bits=1 ;; *cmyk-8*) cs=6; bits=8 ;; *sgray-8*) cs=18; bits=8 ;;
    *srgb-16*) cs=19; bits=16 ;; *) cs=19; bits=8 ;;
  esac
  case "$b" in
    *4x6*) w=288; h=432; n=1 ;; document-a4*) w=595; h=842; n=3 ;;
    document-letter*) w=612; h=792; n=3 ;; onepage-a4*) w=595; h=842; n=1 ;;
    *) w=612; h=792; n=1 ;;
  esac
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pwgraster -r"$res" -dDEVICEWIDTHPOINTS=$w \
     -dDEVICEHEIGHTPOINTS=$h -dFIXEDMEDIA -dcupsColorSpace=$cs -dcupsBitsPerColor=$bits \
     -dpages=$n -sOutputFile="$f" page.ps >/dev/null 2>&1
done
