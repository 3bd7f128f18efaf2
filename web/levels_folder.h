#pragma once
// The folder the level catalog reads the level tables from, in the browser build. Its game
// libraries are compiled once for both of its hosts, which see different file systems: the
// node runner the machine's own, where the tables are in the source tree, and the page its
// module's, which holds copies at a fixed place, so that the site names no folder of the
// machine that built it. Each host links its own definition (levels_folder.cpp, built with
// the folder it names); the build puts this header before the catalog's code.
namespace levels {

extern const char kLevelsFolder[];

}  // namespace levels
