#include "core/FileMan.h"
#include "support/TestSupport.h"

TEST (FileMan, TypesAndExtensionRule)
{
    struct Case { int type; const char* chosen; const char* result; };
    const Case cases[] = {
        { 108, "/x/bank", "/x/bank.t73xx_arr" },
        { 108, "/x/bank.x", "/x/bank.x.t73xx_arr" },
        { 108, "/x/bank.xyz", "/x/bank.xyz" },
        { 110, "/x/mybank", "/x/mybank.fxb" },
        { 110, "/x/mybank.fxb", "/x/mybank.fxb" },
        { 111, "/x/a.b/bank", "/x/a.b/bank.fxp" },      // the dot is not after the last separator
        { 109, "C:\\a.b\\bank", "C:\\a.b\\bank.t73xx_arrlib" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        FileMan fm;
        fm.setupFileType (c.type);
        EXPECT_EQ (fm.withExtensionRule (c.chosen), c.result);
    }

    FileMan fm;
    fm.setupFileType (10);
    EXPECT_EQ (fm.title, "Load Arrangement Bank");
    EXPECT_EQ (fm.getFilter(), "*.fxb");
    fm.setupFileType (12);
    EXPECT_TRUE (fm.patterns.isEmpty());
    EXPECT_EQ (fm.title, "Load Arrangement Bank");
    EXPECT_EQ (fm.getFilter(), "*");
    EXPECT_FALSE (fm.browseForFile (97, 8, {}));
}
