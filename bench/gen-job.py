#!/usr/bin/env python3
"""Writes a DSC PostScript job of about SIZE megabytes (10^6 bytes) to PATH.

Usage: gen-job.py PATH SIZE [one-page | long-line | object-comment]

The job looks like what CUPS hands a printer filter: a header with the page
count, a prolog, a setup with the feature blocks of the cover, interleaf and
insert media, and pages of text with varying lines, labelled as pstops
labels them, then a trailer. With "one-page" nearly all of it is the first
page (a copy interleave then repeats a page of SIZE megabytes). With "long-line" the prolog holds one line of SIZE
megabytes; with "object-comment" the first page defines an object, as
Ghostscript's PostScript from PDF does, and holds a comment line of SIZE
megabytes.
"""
import random
import sys

WORDS = ("invoice quarterly report total amount due customer account balance "
         "shipment order delivery payment terms net thirty days reference "
         "summary margin revenue cost forecast region north south east west").split()


def page_body(rng, number):
    lines = ["%%BeginPageSetup\n", "/pgsave save def\n", "%%EndPageSetup\n",
             "/Courier findfont 10 scalefont setfont\n"]
    y = 780
    while y > 60:
        text = " ".join(rng.choice(WORDS) for _ in range(rng.randint(4, 11)))
        lines.append(f"72 {y} moveto ({text}) show\n")
        y -= 12
    lines.append(f"72 40 moveto (Page {number}) show\n")
    lines.append("pgsave restore\nshowpage\n")
    return "".join(lines)


def main():
    path, size = sys.argv[1], float(sys.argv[2])
    one_page = len(sys.argv) > 3 and sys.argv[3] == "one-page"
    long_line = len(sys.argv) > 3 and sys.argv[3] == "long-line"
    object_comment = len(sys.argv) > 3 and sys.argv[3] == "object-comment"
    target = int(size * 1_000_000)
    rng = random.Random(1816)
    bodies = [page_body(rng, i) for i in range(64)]
    average = sum(len(b) for b in bodies) / len(bodies) + 20
    pages = 2 if one_page or long_line or object_comment else max(1, int(target / average))
    header = (
        "%!PS-Adobe-3.0\n"
        "%%Creator: bench/gen-job.py\n"
        "%%Title: benchmark job\n"
        f"%%Pages: {pages}\n"
        "%%BoundingBox: 0 0 595 842\n"
        "%%EndComments\n"
        "%%BeginProlog\n"
        "/bd { bind def } bind def\n"
        + (f"/blob <{'0f' * (target // 2)}> def\n" if long_line else "")
        + "%%EndProlog\n"
        "%%BeginSetup\n"
        "[{\n%%BeginFeature: *PageSize A4\n"
        "<</PageSize[595 842]/ImagingBBox null>>setpagedevice\n%%EndFeature\n} stopped cleartomark\n"
        "[{\n%%BeginFeature: *CoverMediaType Plain\n"
        "<</MediaType (Cover)>> setpagedevice\n%%EndFeature\n} stopped cleartomark\n"
        "[{\n%%BeginFeature: *TransMediaType Plain\n"
        "<</MediaType (Interleaf)>> setpagedevice\n%%EndFeature\n} stopped cleartomark\n"
        "[{\n%%BeginFeature: *PageMediaType Plain\n"
        "<</MediaType (Insert)>> setpagedevice\n%%EndFeature\n} stopped cleartomark\n"
        "%%EndSetup\n"
    )
    with open(path, "w", buffering=1 << 20) as out:
        out.write(header)
        for n in range(1, pages + 1):
            out.write(f"%%Page: {n} {n}\n")
            if object_comment and n == 1:
                out.write("4 0 obj\n<</Type/Page>>\nendobj\n%")
                for _ in range(target // 1_000_000):
                    out.write("c" * 1_000_000)
                out.write("\n")
            if one_page and n == 1:
                # One page drawn over and over: gsave/grestore keep it valid.
                written = 0
                while written < target:
                    chunk = "gsave\n" + bodies[rng.randrange(64)].replace(
                        "showpage\n", "").replace("%%", "%") + "grestore\n"
                    out.write(chunk)
                    written += len(chunk)
                out.write("showpage\n")
                continue
            out.write(bodies[n % len(bodies)])
        out.write(f"%%Trailer\n%%Pages: {pages}\n%%EOF\n")


if __name__ == "__main__":
    main()
