# The references of a MEDLINE download (one blank line between records, as
# make-corpus.sh writes them) in the layout of an older tagged database:
#   awk -v layout=eric|psyclit|brs -f medline_to_tagged.awk MEDLINE > OUT
# ERIC and PsycLit take colon tags and hyphens for blanks ("AU: Smith,-John;
# Jones,-Mary", "JN: Journal-of-Reading; v30 n2 p112-18 Nov 1986" or
# "...; 1987 Feb Vol 72(1) 54-59"), ERIC's starred headings under DEM;
# BRS/Colleague two-letter tags and blanks ("AU  Smith-J. Jones-M.",
# "SO  Arch-Intern-Med. 1987 Feb. 147(2). P 300-5", MJ and MN). The lists
# are wrapped at 78 columns, the title and abstract keep MEDLINE's lines.
BEGIN { RS = ""; FS = "\n"; colon = layout != "brs"; more = colon ? "   " : "      " }

# Adds a text to a list line that wraps before 78 columns.
function wrap(line, text, separator,   end) {
  if (line == "") return text
  end = separator
  sub(/ +$/, "", end)
  if (length(line) - lastBreak(line) + length(separator) + length(text) > 78) return line end "\n" more text
  return line separator text
}
function lastBreak(line,   i) {
  for (i = length(line); i > 0; i--) if (substr(line, i, 1) == "\n") return i
  return 0
}
function tagged(tag, text) { if (text != "") print (colon ? tag ": " : tag "  ") text }
function hyphens(text) { gsub(/ /, "-", text); return text }

{
  delete field
  authors = major = minor = ""
  last = ""
  for (i = 1; i <= NF; i++) {
    if (substr($i, 1, 6) == "      ") {
      # a continuation line: a new line of the title and abstract, more of any other field
      if (last == "TI" || last == "AB") field[last] = field[last] "\n" more substr($i, 7)
      else if (last != "") field[last] = field[last] " " substr($i, 7)
      continue
    }
    last = substr($i, 1, 4)
    sub(/ +$/, "", last)
    text = substr($i, 7)
    if (last == "FAU") {
      flush()
      field["FAU"] = text
    } else if (last == "AU") {
      field["AU"] = text
    } else if (last == "MH") {
      heading()
      field["MH"] = text
    } else if (!(last in field)) field[last] = text
  }
  flush()
  heading()
  split(field["DP"], date, " ")
  pages = field["PG"]
  volume = field["VI"]
  issue = field["IP"]
  if (layout == "eric") {
    tagged("AN", "EJ" field["PMID"])
    tagged("AU", authors)
    tagged("TI", field["TI"])
    tagged("JN", hyphens(field["JT"]) ";" (volume != "" ? " v" volume : "") (issue != "" ? " n" issue : "") \
      (pages != "" ? " p" pages : "") (date[2] != "" ? " " date[2] : "") " " date[1])
    tagged("DE", minor)
    tagged("DEM", major)
  } else if (layout == "psyclit") {
    tagged("AN", field["PMID"])
    tagged("AU", authors)
    tagged("TI", field["TI"])
    tagged("JN", hyphens(field["JT"]) "; " date[1] (date[2] != "" ? " " date[2] : "") \
      (volume != "" ? " Vol " volume : "") (issue != "" ? "(" issue ")" : "") (pages != "" ? " " pages : ""))
    tagged("DE", minor)
  } else {
    tagged("AN", field["PMID"] ".")
    tagged("AU", authors (authors != "" ? "." : ""))
    tagged("TI", field["TI"])
    tagged("SO", hyphens(field["TA"]) ". " date[1] (date[2] != "" ? " " date[2] : "") "." \
      (volume != "" ? " " volume (issue != "" ? "(" issue ")" : "") "." : "") (pages != "" ? " P " pages : ""))
    tagged("MJ", major (major != "" ? "." : ""))
    tagged("MN", minor (minor != "" ? "." : ""))
  }
  tagged("AB", field["AB"])
  tagged(colon ? "LA" : "LG", field["LA"])
  print ""
}

# The author just read joins the list: ERIC and PsycLit write the full name
# ("Nene,-Abhay-M"), BRS/Colleague the short one with a hyphen ("Nene-AM").
function flush(   name) {
  if (field["FAU"] == "" && field["AU"] == "") return
  if (colon) {
    name = field["FAU"] != "" ? field["FAU"] : field["AU"]
    authors = wrap(authors, hyphens(name), "; ")
  } else {
    name = field["AU"] != "" ? field["AU"] : field["FAU"]
    authors = wrap(authors, hyphens(name), ". ")
  }
  field["FAU"] = field["AU"] = ""
}
# The heading just read joins the major (starred) or the minor list;
# PsycLit keeps them all in one.
function heading(   text) {
  if (field["MH"] == "") return
  text = hyphens(layout == "brs" ? toupper(field["MH"]) : field["MH"])
  if (index(text, "*") && layout != "psyclit") major = wrap(major, text, colon ? "; " : ".  ")
  else minor = wrap(minor, text, colon ? "; " : ".  ")
  field["MH"] = ""
}
