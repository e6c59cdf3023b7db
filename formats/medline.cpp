// MEDLINE: PubMed's tagged download ("AU  - Smith J", "PMID- 123").
#include "formats/item_rules.h"
#include "formats/tagged_format.h"
#include "formats/today_rules.h"

const TaggedFormat medlineFormat = {TaggedStyle::Medline, {"AU ", "TI ", "SO ", "MH ", ""}};

namespace {
// The source line (SO) is kept as it stands; the specified parser reads it
// too, and its result fills in what the tags leave open. The administrative
// tags (PHST, STAT, JID, EDAT, MHDA, CRDT, PST, LR, OWN, DCOM, MID, SB...)
// are left out; OID is ERIC's accession number.
constexpr TagMapping mappings[] = {
    {"FAU", AuthorField, takeAsIs},
    {"AU", ShortAuthorField, takeInitials},
    {"CN", AuthorField, takeCorporate},
    {"FED", EditorField, takeAsIs},
    {"ED", ShortEditorField, takeInitials},
    {"FIR", InvestigatorField, takeAsIs},
    {"IR", ShortInvestigatorField, takeInitials},
    {"AUID", OrcidField, takeAsIs},
    {"TI", TitleField, takeAsIs},
    {"TT", OriginalTitleField, takeAsIs},
    {"BTI", BookTitleField, takeAsIs},
    {"JT", JournalField, takeAsIs},
    {"TA", AbbreviationField, takeAsIs},
    {"DP", YearField, takeYearAndDate},
    {"DEP", ElectronicDateField, takeCompactDate},
    {"VI", VolumeField, takeAsIs},
    {"IP", IssueField, takeAsIs},
    {"PG", StartPageField, takePages},
    {"LID", DoiField, takeDoiOrLink},
    {"AID", DoiField, takeDoiOrLink},
    {"PMID", PmidField, takeAsIs},
    {"PMC", PmcidField, takeAsIs},
    {"OID", AccessionField, takeAsIs},
    {"IS", IssnField, takeIssn},
    {"ISSN", IssnField, takeIssn},
    {"ISBN", IsbnField, takeIsbn},
    {"LA", LanguageField, takeAsIs},
    {"PT", PublicationTypeField, takeAsIs},
    {"AB", AbstractField, takeAsIs},
    {"MH", MeshField, takeHeadings},
    {"OT", KeywordField, takeAsIs},
    {"RN", SubstanceField, takeAsIs},
    {"GR", GrantField, takeAsIs},
    {"COIS", ConflictField, takeAsIs},
    {"CI", CopyrightField, takeAsIs},
    {"AD", AffiliationField, takeAsIs},
    {"PB", PublisherField, takeAsIs},
    {"PL", PlaceField, takeAsIs},
    {"EN", EditionField, takeAsIs},
    {"SO", SourceField, takeAsIs},
};
}  // namespace

extern constinit const ItemRules medlineRules = makeItemRules(mappings);
