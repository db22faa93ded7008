#include "JobOptionSources.hpp"

#include "FilterError.hpp"
#include "OptionReadings.hpp"
#include "PostScriptText.hpp"
#include "ValueRules.hpp"

#include <optional>
#include <string>

namespace orv {

namespace {

// A free value as a PPD option carries it: "Custom.VALUE" or the bare value;
// the listed "None" and "Default" choices stand for no value.
std::optional<std::string_view> ppdFreeValue(std::string_view raw) {
    if (raw.starts_with(optionValue::customPrefix))
        raw.remove_prefix(optionValue::customPrefix.size());
    if (raw.empty() || raw == optionValue::none || raw == optionValue::byDefault)
        return std::nullopt;
    return raw;
}

// A Boolean PPD option's value as the table spells its choices.
std::string_view booleanChoice(std::string_view raw) {
    if (raw == "True" || raw == "true" || raw == "On" || raw == "on" || raw == "Yes" ||
        raw == "yes")
        return "True";
    if (raw == "False" || raw == "false" || raw == "Off" || raw == "off" || raw == "No" ||
        raw == "no")
        return "False";
    return raw;
}

void applySwitchingOptions(PrintTicketDictionary& options, const SetupFeatureScan& setup) {
    for (const SwitchingOption& option : kSwitchingOptions) {
        std::string raw = options.value(option.ppdOption);
        if (raw.empty()) raw = setup.choiceOf(option.ppdOption).value_or("");
        if (raw.empty() || !options.value(option.decidingKey).empty()) continue;
        std::string_view choice = option.boolean ? booleanChoice(raw) : raw;
        const SwitchingChoice* row = switchingChoice(option.ppdOption, choice);
        if (!row)
            throw FilterError("the " + std::string(option.name) + " choice given in " +
                              std::string(option.ppdOption) + " is not one this printer offers");
        for (const KeyValue& setting : row->settings)
            if (!setting.key.empty() && options.value(setting.key).empty())
                options.setValue(setting.key, setting.value);
    }
}

// Where a free value came from, for messages.
std::string sourceOf(const FreeValueSetting& row, std::string_view source) {
    return source == row.key ? std::string(row.name)
                             : std::string(row.name) + " (" + std::string(source) + ")";
}

// The first source that names the setting, its name in `source`: the panels'
// key, the PPD option in the job's options, the IPP attributes, the queue's
// default. The panels' key stays where it is, another source's value is put
// there.
void takeFreeValue(PrintTicketDictionary& options, const SetupFeatureScan& setup,
                   const FreeValueSetting& row, std::string_view& source) {
    source = row.key;
    const std::string& own = options.value(row.key);
    // The accounting panel writes "Default" for no account.
    if (!own.empty() && !(row.rule == ValueRule::accountID && own == optionValue::byDefault))
        return;
    if (auto value = ppdFreeValue(options.value(row.ppdOption))) {
        source = row.ppdOption;
        options.setValue(row.key, *value);
        return;
    }
    for (std::string_view attribute : row.ippAttributes) {
        if (attribute.empty() || options.value(attribute).empty()) continue;
        source = attribute;
        if (attribute == ippAttribute::jobPassword) {
            const std::string& encryption = options.value(ippAttribute::jobPasswordEncryption);
            if (!encryption.empty() && encryption != "none")
                throw FilterError("the job-password is sent encrypted (" +
                                  std::string(ippAttribute::jobPasswordEncryption) +
                                  "); the printer needs the four digits themselves");
        }
        options.setValue(row.key, options.value(attribute));
        return;
    }
    // Last, the queue's default, as pstops wrote it into the setup: what the
    // job itself sends (a phone's PIN or account, GTK's Billing info) wins
    // over it, or a job would be held under a code its user never gave.
    if (options.value(row.ppdOption).empty()) {
        if (auto value = setup.customValueOf(row.ppdOption); value && !value->empty()) {
            source = row.ppdOption;
            options.setValue(row.key, escapedOptionValue(*value));
        }
    }
}

bool twoSided(const PrintTicketDictionary& options) {
    return printsTwoSided(duplexNumberFromOptions(options));
}

void checkFreeValue(PrintTicketDictionary& options, const FreeValueSetting& row,
                    std::string_view source) {
    const std::string& value = options.value(row.key);
    if (value.empty() || (row.rule == ValueRule::accountID && value == optionValue::byDefault))
        return;
    // The panels' own keys were checked by the panel that wrote them, and the
    // filter reads them as it always has; a value from another source has
    // been checked by nobody yet.
    if (source == row.key) return;
    const std::string text = unescapeOptionValue(value);
    if (row.rule == ValueRule::pageList) {
        // Only read while page insertion is on; then in the filter's own form.
        if (options.value(key::pageInsertState) != optionValue::on) return;
        const int32_t cover = options.value(key::coverModeState) == optionValue::off
                                  ? 0
                                  : integerReading(options.value(key::coverModeValue));
        auto canonical = canonicalPageList(text, twoSided(options), cover);
        if (!canonical)
            throw FilterError("the " + sourceOf(row, source) +
                              " is not a list of pages this job can take (such as 3,5,9 or 4-7)");
        options.setValue(row.key, *canonical);
        return;
    }
    if (!followsRule(row.rule, text))
        throw FilterError("the " + sourceOf(row, source) +
                              " is not valid: " + [&]() -> std::string {
            switch (row.rule) {
            case ValueRule::accessCode:
                return "it must be exactly four digits";
            case ValueRule::boxNumber:
                return "it must be a box from 1 to 1000";
            case ValueRule::boxPassword:
                return "it must be at most 16 characters";
            case ValueRule::accountID:
                return "it must be digits only";
            default:
                return "it must not be empty";
            }
        }());
}

// What the job storage function needs and takes.
void checkJobStorage(const PrintTicketDictionary& options, const SetupFeatureScan& setup,
                     std::string_view accessCodeSource) {
    std::string function = options.value(key::zrCollate);
    if (function.empty()) function = setup.choiceOf(ppdOption::jobStorage).value_or("");
    const bool hasCode = !options.value(key::accessCode).empty();
    if (function == jobStorage::privatePrint && !hasCode)
        throw FilterError("Private Print needs a four-digit access code: type one in the "
                          "Access Code field (" +
                          std::string(ppdOption::accessCode) + ") or send job-password");
    // A code from a standard dialog or an IPP client asks for the job to be
    // held; printing it openly because the function takes no code would lose it.
    const bool codeFromOutside = hasCode && accessCodeSource != key::accessCode;
    if (codeFromOutside && function != jobStorage::privatePrint &&
        function != jobStorage::storedJob)
        throw FilterError("an access code was given (" + std::string(accessCodeSource) +
                          ") but the job storage function is not Private Print or Stored Job");
}

} // namespace

void resolveJobOptionSources(PrintTicketDictionary& options, const SetupFeatureScan& setup) {
    applySwitchingOptions(options, setup);
    std::string_view accessCodeSource = key::accessCode;
    for (const FreeValueSetting& row : kFreeValueSettings) {
        std::string_view source;
        takeFreeValue(options, setup, row, source);
        if (row.key == key::accessCode) accessCodeSource = source;
        checkFreeValue(options, row, source);
    }
    checkJobStorage(options, setup, accessCodeSource);
}

} // namespace orv
