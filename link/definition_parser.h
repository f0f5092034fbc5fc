#pragma once
#include <string_view>

namespace durnax {

struct Configuration;
struct LinkState;

// The tables a definition reply fills (LinkState::definitionTable).
constexpr int kVariableTable = 0;
constexpr int kParameterTable = 1;
constexpr int kFormatTable = 2;

// Walks a definition text: fields introduced by one of the markers # @ ^ $ ! [ * : & and
// running to the next marker. Bytes 0x00 are skipped, blanks are kept only in names ("@")
// and units ("^"), text before the first marker and empty fields are ignored. Each field
// goes to StoreDefinitionField, the last one at the end of the text.
void ParseDefinitions(Configuration& c, LinkState& l, std::string_view payload);

// Stores one field into the table l.definitionTable at entry l.definitionNumber; a number
// field ("#") selects the entry. Numbers outside a table (negative ones included) select its
// spare entry: variable 0, parameter 0, format 80. Fields of the format record (^ ! * : &)
// address formatDefs at the current number and are dropped when it is beyond entry 80. A
// factor of 0, like one that is not a number, is taken as 1.0, so that every format can be
// divided by. Format indexes outside 0..255 become 80, value types outside it 0 and access
// levels outside it 0 (the most restricted).
void StoreDefinitionField(Configuration& c, LinkState& l, std::string_view text, char marker);

// The default scale maximum, step and decimals of every format from the raw counts per
// physical unit (1 / factor).
void ApplyFormatDefaults(Configuration& c);

// Error texts from "number,text#" entries: entries 1..255 are emptied first, entry 0 is
// "OK", texts keep their blanks and at most 16 characters. A last text without "#" is
// still taken; numbers outside 0..255 are dropped with their text.
void ParseErrorDefinitions(Configuration& c, std::string_view payload);

// errorCodeVariable := the last variable named "ERR_CODE" in any case; kept when none is.
void FindErrorCodeVariable(Configuration& c);

}  // namespace durnax
