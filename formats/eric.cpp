// ERIC: colon tags ("AU: Smith,-John", "DEM: ...").
#include "formats/item_rules.h"
#include "formats/tagged_format.h"

// These tags carry their colon, as the file writes them; the mappings below name them without it.
const TaggedFormat ericFormat = {TaggedStyle::Eric, {"AU:", "TI:", "JN:", "DE:", "DEM:"}};

namespace {
// "DE", "DEM" and "ID" all feed the keywords, each split by the same function; "JN" has no row
// here.
constexpr TagMapping mappings[] = {
    {"AU", ShortAuthorField, takeEricAuthors},
    {"TI", TitleField, takeAsIs},
    {"PY", YearField, takeYear},
    {"LA", LanguageField, takeAsIs},
    {"DT", PublicationTypeField, takeKeywordList},
    {"AB", AbstractField, takeAsIs},
    {"DE", KeywordField, takeKeywordList},
    {"DEM", KeywordField, takeKeywordList},
    {"ID", KeywordField, takeKeywordList},
    {"PB", PublisherField, takeAsIs},
    {"AN", AccessionField, takeAsIs},
};
}  // namespace

extern constinit const ItemRules ericRules = makeItemRules(mappings);
