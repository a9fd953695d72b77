#include "model/ParameterNames.h"

juce::String zoneMixerParameterName (int code)
{
    switch (code)
    {
        case 201: return "Insert Out";
        case 202: return "FX Alloc";
        case 204: return "Aux 1 Level";
        case 205: return "AUX 1 Out";
        case 207: return "Aux 2 Level";
        case 208: return "AUX 2 Out";
        case 209: return "Pan";
        case 210: return "Level";
        case 211: return "Program";
        case 212: return "Solo";
        case 213: return "Mute";
        case 215: return "Program Bank";
        case 216: return "RFU";
        case 217: return "Program No.";
        default:  return {};
    }
}

juce::String multiParameterName (int code)
{
    switch (code)
    {
        case 400: return "Playing Mode";
        case 402: return "AUX 1 Override";
        case 403: return "AUX 1 Ovr On/Off";
        case 404: return "AUX 1 Ovr Mod";
        case 405: return "AUX 2 Override";
        case 406: return "AUX 2 Ovr On/Off";
        case 407: return "AUX 2 Ovr Mod";
        case 408: return "Multi Prog No";
        case 409: return "Multi Bank No";
        case 410: return "RFU Multi";
        default:  return {};
    }
}
