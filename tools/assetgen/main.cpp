// belvaro-assetgen: fills the build's resource folder from Resources/manifest.json.
//
//   belvaro-assetgen --manifest Resources/manifest.json --resources Resources --out build/Resources
//                    [--stamp build/Resources/.stamp] [--threads 8]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "Generator.h"

int main(int argc, char** argv) {
    assetgen::GeneratorOptions options;
    std::string stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--manifest") options.manifest = value;
        else if (flag == "--resources") options.resources = value;
        else if (flag == "--out") options.output = value;
        else if (flag == "--stamp") stamp = value;
        else if (flag == "--threads") options.threads = std::atoi(value.c_str());
        else {
            std::fprintf(stderr, "belvaro-assetgen: unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    if (options.manifest.empty() || options.resources.empty() || options.output.empty()) {
        std::fprintf(stderr, "usage: belvaro-assetgen --manifest FILE --resources DIR --out DIR [--stamp FILE]\n");
        return 2;
    }
    const assetgen::GeneratorReport report = assetgen::generateAssets(options);
    // Cairo and fontconfig keep caches for the process; give them back so leak checks stay meaningful.
    cairo_debug_reset_static_data();
    FcFini();
    for (const std::string& error : report.errors) std::fprintf(stderr, "belvaro-assetgen: %s\n", error.c_str());
    if (!report.ok) return 1;
    std::printf("%s (list: %s/placeholders.txt)\n", report.summary().c_str(), options.output.c_str());
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << report.summary() << "\n";
    return 0;
}
