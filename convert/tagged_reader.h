#pragma once
// The field handlers of the tagged reader (readTaggedInput is in readers.h).
// Each takes the current line, which it may change in place, and returns the
// FieldCode of the field that continuation lines extend.

enum FieldCode : int { NoField = -1, AuthorsField = 0, TitleField = 1, KeywordsField = 2, SourceField = 3 };

int addAuthors(char* line);
int addTitle(char* line);
int addKeywords(char* line);
