/*
 * Builds a WindowConfig from one settings section in a single pass that writes nothing back.
 * Listed keys are split into entries by ChunkedKeyList, while flags and alert texts come straight
 * from ReadString with a default that means off or empty. WindowConfigText then interprets the
 * column options and filters, so the meaning of their entries lives there.
 */
#include "grid/WindowConfig.h"

#include "core/BaseIniFile.h"
#include "core/Key1ValueData.h"
#include "grid/ChunkedKeyList.h"
#include "grid/DecimalText.h"
#include "grid/WindowConfigText.h"

WindowConfig WindowConfig::Read(BaseIniFile& file, const std::string& section,
                                const std::function<int(const std::string&)>& findField,
                                int32_t defaultWidth) {
    constexpr const char* entryEnd = WindowConfigText::kEntryEnd;
    constexpr const char* valueEntryEnd = WindowConfigText::kValueEntryEnd;
    constexpr const char* opener = WindowConfigText::kOpener;
    constexpr const char* closer = WindowConfigText::kCloser;
    WindowConfig config;
    // An entry Price(1) becomes the pair Price and true; a value other than "1" gives false.
    // Entries keep the order of the list.
    for (const Key1ValueData& entry :
         ChunkedKeyList(file, section, "Sort").ReadKey1ValueList(entryEnd, opener, closer))
        config.Sort.emplace_back(entry.Key, entry.Value == "1");
    WindowConfigText::ReadColumnOptions(
        ChunkedKeyList(file, section, "ColumnOptions").ReadKey2ValueList(entryEnd, opener, ",", closer),
        defaultWidth, config.Columns, config.ColumnNames);
    config.Hidden = ChunkedKeyList(file, section, "HiddenColumns").ReadKeyList(entryEnd);

    const std::string negation = file.ReadString(section, "FilterNegation", "0");
    int32_t negated = 0;
    // Unlike the alert flags, which need exactly "1", a nonzero whole number turns negation on:
    // "2" negates, while text that does not parse leaves it off.
    config.Negation = !negation.empty() && ParseDecimalText(negation, negated) && negated != 0;
    FilterData& filters = config.Filters;
    filters.SoundAlertEnabled = file.ReadString(section, "FilterSoundAlertEnabled", "0") == "1";
    filters.SoundAlertFilename =
        WindowConfigText::Unquoted(file.ReadString(section, "FilterSoundAlertFilename", ""));
    // The key's spelling is the one the files have always had.
    filters.PopupAlertEnabled = file.ReadString(section, "FitlerPopupAlertEnabled", "0") == "1";
    filters.PopupAlertMessage =
        WindowConfigText::Unquoted(file.ReadString(section, "FilterPopupAlertMessage", ""));
    // The three lists go in together because a value can be read only once its column's condition
    // is known. The alert settings already in filters are left as they are.
    WindowConfigText::ReadFilters(
        ChunkedKeyList(file, section, "FilterCondition").ReadKey1ValueList(entryEnd, opener, closer),
        ChunkedKeyList(file, section, "Filter").ReadKey1ValueList(valueEntryEnd, opener, closer),
        ChunkedKeyList(file, section, "FilterUseDeltaTime").ReadKey1ValueList(valueEntryEnd, opener, closer),
        findField, filters);

    config.Schedule = ChunkedKeyList(file, section, "CSVExportSchedule").ReadKeyList(entryEnd);
    return config;
}
