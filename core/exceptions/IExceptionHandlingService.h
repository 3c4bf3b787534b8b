#pragma once

#include <string>

namespace Corvax::Core::ExceptionHandling {

// The exception reporter as other code sees it: on or off, and where its mails go.
class IExceptionHandlingService {
  public:
    virtual ~IExceptionHandlingService() = default;
    virtual void Init(bool enableEmailLogging) = 0;
    virtual void Disable() = 0;
    virtual void SetupEmail(const std::string& sender, const std::string& reciever,
                            const std::string& smtpHost, const std::string& smtpPassword,
                            int smtpPort) = 0;
    virtual bool IsEmailEnabled() = 0;
    virtual void SetEmailEnabled(bool on) = 0;
};

}  // namespace Corvax::Core::ExceptionHandling
