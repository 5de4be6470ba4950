#include "gui/controls/dialog_template.h"

namespace {

std::vector<REGISTERED_TEMPLATE>& registry() {
    static std::vector<REGISTERED_TEMPLATE> templates;   // made on first use: registrations run at static start-up
    return templates;
}

}  // namespace

const std::vector<REGISTERED_TEMPLATE>& registered_templates() { return registry(); }

TemplateRegistration::TemplateRegistration(const char* file, const char* name, std::function<DIALOG_TEMPLATE()> get) {
    registry().push_back({file, name, std::move(get)});
}
