// MEDLINE: PubMed's tagged download ("AU  - Smith J", "PMID- 123").
#include "formats/item_rules.h"
#include "formats/tagged_format.h"

const TaggedFormat medlineFormat = {TaggedStyle::Medline, {"AU ", "TI ", "SO ", "MH ", ""}};

namespace {
// The source lines (SO) are not here: the specified parser reads them, and
// its result fills in what the tags leave open.
constexpr TagMapping mappings[] = {
    {"FAU", AuthorField, takeAsIs},
    {"AU", ShortAuthorField, takeInitials},
    {"CN", AuthorField, takeCorporate},
    {"FED", EditorField, takeAsIs},
    {"ED", ShortEditorField, takeInitials},
    {"TI", TitleField, takeAsIs},
    {"BTI", BookTitleField, takeAsIs},
    {"JT", JournalField, takeAsIs},
    {"TA", AbbreviationField, takeAsIs},
    {"DP", YearField, takeYear},
    {"VI", VolumeField, takeAsIs},
    {"IP", IssueField, takeAsIs},
    {"PG", StartPageField, takePages},
    {"LID", DoiField, takeDoi},
    {"AID", DoiField, takeDoi},
    {"PMID", PmidField, takeAsIs},
    {"PMC", PmcidField, takeAsIs},
    {"IS", IssnField, takeFirstWord},
    {"ISBN", IsbnField, takeFirstWord},
    {"LA", LanguageField, takeAsIs},
    {"PT", PublicationTypeField, takeAsIs},
    {"AB", AbstractField, takeAsIs},
    {"MH", MeshField, takeHeadings},
    {"OT", KeywordField, takeAsIs},
    {"AD", AffiliationField, takeAsIs},
    {"PB", PublisherField, takeAsIs},
    {"PL", PlaceField, takeAsIs},
    {"EN", EditionField, takeAsIs},
};
}  // namespace

extern constinit const ItemRules medlineRules = makeItemRules(mappings);
