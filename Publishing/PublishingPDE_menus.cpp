// The publishing panel: the media menus filled from the PPD.
#include "PublishingKeys.hpp"
#include "PublishingPDE.hpp"

namespace orv {

// choicePositions grows in step with the menu. If only choices 0 and 2 have a text, it holds {0,
// 2}, and item 1 leads to choice 2.
void PublishingPDE::fillMediaMenu(PopUpButton& popUp, MediaMenu& menu) {
    popUp.removeAllItems();
    // updateConstraints sets each item's enabled flag itself.
    popUp.setAutoenablesItems(false);
    menu.choicePositions.clear();
    if (auto option = hostPPD().option(menu.optionKeyword)) {
        for (const PPDChoice& choice : option->choices) {
            if (!choice.text) continue;
            popUp.addItemWithTitle(*choice.text);
            menu.choicePositions.push_back(choice.position);
        }
    }
    popUp.selectItemAtIndex(0);
}

std::optional<std::string> PublishingPDE::choiceKeywordForItem(const MediaMenu& menu, int item) {
    if (item < 0 || item >= static_cast<int>(menu.choicePositions.size())) return std::nullopt;
    return choiceKeywordAt(menu.optionKeyword,
                           menu.choicePositions[static_cast<std::size_t>(item)]);
}

// The PPD is asked again on each call, so a position recorded earlier is checked against the
// current choices and gives nullopt when it is out of range.
std::optional<std::string> PublishingPDE::choiceKeywordAt(std::string_view optionKeyword,
                                                          int position) {
    auto option = hostPPD().option(optionKeyword);
    if (!option || position < 0 || position >= static_cast<int>(option->choices.size()))
        return std::nullopt;
    return option->choices[static_cast<std::size_t>(position)].decodedKeyword();
}

} // namespace orv
