#pragma once
// Where a tagged line's text begins, for the field handlers and the source
// parser alike.

// Past two characters (three for an ERIC "DEM" line), then past every
// blank, hyphen and colon.
int textStart(const char* line);
