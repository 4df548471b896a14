#include "server/HttpSettings.h"

#include <httplib.h>

namespace server {

void ApplyHttpSettings(httplib::Server& http, const ServiceSettings& settings) {
  http.set_payload_max_length(settings.maxBodyBytes);
}

}  // namespace server
