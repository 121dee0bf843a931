/*
 * Makes the UI camera forget an object whose pointer handler is destroyed.
 */
#include "engine/UiPointerHandler.h"

#include "engine/UiCamera.h"

namespace engine {

void UiPointerHandler::OnDestroy() { UiCamera::Forget(&gameObject()); }

}  // namespace engine
