// The content step: installs the content the build made into the system data
// folder the program reads ($TONEQUILL_SYSTEM_DATA, else $XDG_DATA_HOME, else
// ~/.local/share): what is missing, and what is still as an earlier run left
// it and has changed since; never what the user changed or downloaded.
//
// Usage: tonequill_install_content <generated content folder> [<system data folder>]

#include <iostream>
#include "app/install/ContentInstaller.h"
#include "app/settings/ProgramValues.h"

int main (int argc, char** argv)
{
    using namespace tonequill;

    if (argc != 2 && argc != 3)
    {
        std::cerr << "usage: tonequill_install_content <generated content folder> [<system data folder>]" << std::endl;
        return 2;
    }

    const auto here = juce::File::getCurrentWorkingDirectory();
    const auto source = here.getChildFile (argv[1]);
    const auto target = argc == 3 ? here.getChildFile (argv[2]) : getSystemDataFolder();

    const auto result = installContent (source, target);
    (result.succeeded() ? std::cout : std::cerr) << result.describe (target) << std::endl;
    return result.succeeded() ? 0 : 1;
}
