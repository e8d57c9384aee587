#include "shell/BackButton.h"

namespace Tarvelo::Common {

ENGINE_REGISTER_COMPONENT(BackButton, "Tarvelo.Common.BackButton");

void BackButton::Describe(engine::TypeBuilder<BackButton>& b) { b.Field("button", &BackButton::button).Required(); }

bool BackButton::RequestPause() {
    // A page still fading in or out has its button refuse the press itself (the credits fades).
    if (engine::Button* close = button.get()) close->Click();
    return true;
}

}  // namespace Tarvelo::Common
