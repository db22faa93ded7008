#pragma once

// One job accounting panel in a dialog of its own (the shared panel dialog),
// made in this process: the tests read the globals of the panel library that
// this program links, which a loaded deliverable would hold in a copy of its
// own.
#include "JobAccountingLayout.hpp"
#include "JobAccountingPDE.hpp"
#include "PanelDialog.hpp"

#include <memory>
#include <string>

inline std::string fixturePpd(const std::string& name) {
    return std::string(JOBACCOUNTING_FIXTURES_DIR) + "/" + name;
}

// The deliverable's string table and layouts, ready before its panel is made
// and kept until after it has gone.
struct JobAccountingBundle {
    orv::Bundle bundle{"OXAccountID", JOBACCOUNTING_BUNDLE_DIR};
    JobAccountingBundle() { orv::registerJobAccountingLayouts(bundle); }
};

class JobAccountingDialog : public JobAccountingBundle, public orv::test::PanelDialog {
  public:
    // An empty PPD path gives a dialog without a PPD.
    explicit JobAccountingDialog(const std::string& ppd = SHIPPED_PPD,
                                 const orv::test::Settings& settings = {})
        : PanelDialog(
              [this](orv::DialogHost& host) {
                  return std::make_unique<orv::JobAccountingPDE>(host, bundle);
              },
              {ppd, settings}) {}

    orv::JobAccountingPDE& pde() { return panelAs<orv::JobAccountingPDE>(); }
};
