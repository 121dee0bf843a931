/*
 * Reads each field by its own key into a default record, so a partial answer still gives a usable
 * LoginResult, while a wrong type throws before anything is returned.
 */
#include "services/publisher/LoginResult.h"

#include "services/publisher/JsonFields.h"

namespace TallyhopSDK::Mode {

LoginResult LoginResult::FromJson(const nlohmann::json& object) {
  LoginResult r;
  ReadField(object, "isSuc", r.isSuc);
  ReadField(object, "userId", r.userId);
  ReadField(object, "userName", r.userName);
  ReadField(object, "token", r.token);
  ReadField(object, "provider", r.provider);
  ReadField(object, "platform", r.platform);
  ReadField(object, "extension", r.extension);
  ReadField(object, "msg", r.msg);
  return r;
}

}  // namespace TallyhopSDK::Mode
