#include "control/account_password.h"

#include <optional>
#include <ostream>

#include "platform/process.h"
#include "platform/process_hardening.h"

namespace {

bool isAccountFormWithPasswordElsewhere(const std::vector<std::string>& arguments)
{
    return arguments.size() >= 5 && arguments[4].size() == 1 && arguments[2] == "-";
}

}  // namespace

bool takeAccountPassword(std::vector<std::string>& arguments, std::ostream& errors)
{
    std::optional<std::string> password = takeSecretFromEnvironment(kPasswordVariable);
    if (!isAccountFormWithPasswordElsewhere(arguments))
        return true;
    if (!password) {
        if (standardInputIsTerminal())
            errors << "Wachtwoord voor " << arguments[1] << " op " << arguments[0] << ": "
                   << std::flush;
        password = readSecretLine();
    }
    if (!password) {
        errors << "wexel: geen wachtwoord: zet het in " << kPasswordVariable
               << " of geef het als eerste regel op de standaardinvoer\n";
        return false;
    }
    arguments[2] = std::move(*password);
    return true;
}
