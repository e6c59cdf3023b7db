// PsycLit: colon tags, as ERIC writes them, with rules of its own.
#include "formats/item_rules.h"
#include "formats/tagged_format.h"

// Ties PsycLit's tags to item fields through a constant table, from which the format's rules are
// built.
const TaggedFormat psycLitFormat = {TaggedStyle::PsycLit, {"AU:", "TI:", "JN:", "DE:", ""}};

namespace {
// DE and KP both feed KeywordField, split by the same function.
constexpr TagMapping mappings[] = {
    {"AU", ShortAuthorField, takeEricAuthors},
    {"TI", TitleField, takeAsIs},
    {"PY", YearField, takeYear},
    {"IS", IssnField, takeFirstWord},
    {"LA", LanguageField, takeAsIs},
    {"DT", PublicationTypeField, takeKeywordList},
    {"AB", AbstractField, takeAsIs},
    {"DE", KeywordField, takeKeywordList},
    {"KP", KeywordField, takeKeywordList},
    {"IN", AffiliationField, takeAsIs},
    {"PB", PublisherField, takeAsIs},
    {"AN", AccessionField, takeAsIs},
};
}  // namespace

// A namespace-scope const is internal by default, so extern lets other files link to it; constinit
// rejects run-time initialization.
extern constinit const ItemRules psycLitRules = makeItemRules(mappings);
