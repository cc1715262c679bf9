/*
 * Builds one rule string for whichever of the two RLE writers `whole` picks.
 */
#include "patterns/field_export.h"

#include "patterns/pattern_write.h"
#include "patterns/rule_names.h"

std::string field_export_rle(const Field f, bool two_races, bool turbo, bool whole)
{
    std::string rule = rule_name(two_races, turbo);
    rule += TORUS_SUFFIX;
    // rule must outlive the call, since the writer gets only a pointer into it.
    return whole ? field_to_rle(f, rule.c_str()) : field_box_to_rle(f, rule.c_str());
}
