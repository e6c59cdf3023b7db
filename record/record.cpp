/*
 * Holds the single working reference and the state kept beside it, and empties both together, so
 * that no kept length outlives the text it measures.
 */
#include "record/record.h"

#include <cstring>

#include "record/cut_report.h"

ReferenceRecord reference;
GrownLengths grownLengths;
bool authorsClosed = false;

char scratchLine[scratchLineSize];

void clearReference() {
  reference.title[0] = '\0';
  reference.authors[0] = '\0';
  reference.source[0] = '\0';
  reference.volume[0] = '\0';
  reference.pages[0] = '\0';
  reference.year[0] = '\0';
  reference.keywords[0] = '\0';
  grownLengths = {};
  authorsClosed = false;
  clearReferenceCuts();
}
