#pragma once
// Take rules that the readers of today's downloads share.
#include <cstddef>

#include "record/full_item.h"

// "http://dx.doi.org/10.4236/ojf.2020.101008", "doi:10.1/x", "10.1/x": the DOI
// without its resolver.
void takeLinkedDoi(FullItem& item, ItemField field, const char* text, size_t length);
// "2019/05/03/", "2016/09//", "2020//", "2020", and "2015 Mar 3", "Sep 2015",
// "2019 MAR-APR": ISO 8601, "2019-05-03", "2015-03-03", "2015-09", "2019-03".
void takeDate(FullItem& item, ItemField field, const char* text, size_t length);
// The year (into field) and the whole date (into DateField) of one text.
void takeYearAndDate(FullItem& item, ItemField field, const char* text, size_t length);
// Pages, but not "No Pagination Specified": a text without a digit is none.
void takeNumberedPages(FullItem& item, ItemField field, const char* text, size_t length);
// "a; b" and "a, b": one value each.
void takeCommaList(FullItem& item, ItemField field, const char* text, size_t length);
