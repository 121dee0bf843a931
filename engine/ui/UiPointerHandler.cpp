/*
 * Makes UiCamera forget the object of a pointer handler being destroyed.
 */
#include "engine/ui/UiPointerHandler.h"

#include "engine/ui/UiCamera.h"

namespace engine {

void UiPointerHandler::OnDestroy() { UiCamera::Forget(&gameObject()); }

}  // namespace engine
