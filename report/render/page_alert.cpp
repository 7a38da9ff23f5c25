#include "report/render/page_alert.h"

#include "report/figures/warning_text.h"
#include "report/render/render_json.h"

// A warning begins where the state before was clear or caution (as the
// console sounds once a warning begins, not again from its countdown). The
// state before is kept in the tab's session storage, so that it outlives a
// reload. A browser lets a page sound, and ask to notify, only after a
// click on it; until then the page says so. What was done is left in the
// root element's data-alerted, for the page's tests. The page is XHTML as
// well: no '&' or '<' in the script.
const char* const PAGE_ALERT_SCRIPT =
    "<script>(function(){"
    "var key='corvane-state:'+location.pathname,audio=null;"
    "function store(name,value){try{var old=sessionStorage.getItem(name);"
    "if(value!==undefined)sessionStorage.setItem(name,value);return old;}catch(e){return null;}}"
    "function armed(){document.documentElement.classList.add('armed');}"
    "function arm(){try{audio=audio||new(window.AudioContext||window.webkitAudioContext)();audio.resume();}catch(e){}"
    "try{if(window.Notification)if(Notification.permission==='default')Notification.requestPermission();}catch(e){}"
    "store('corvane-armed','1');armed();}"
    "function sound(){try{audio=audio||new(window.AudioContext||window.webkitAudioContext)();"
    "if(audio.state!=='running')return false;"
    "[0,1,2].forEach(function(i){var t=audio.currentTime+i*0.4,o=audio.createOscillator(),g=audio.createGain();"
    "o.frequency.value=880;g.gain.setValueAtTime(0.3,t);g.gain.setValueAtTime(0,t+0.25);"
    "o.connect(g);g.connect(audio.destination);o.start(t);o.stop(t+0.3);});return true;}catch(e){return false;}}"
    "function notify(title,text){try{if(!window.Notification||Notification.permission!=='granted')return false;"
    "new Notification(title,{body:text,tag:'corvane'});return true;}catch(e){return false;}}"
    "window.corvaneAlert=function(state,title,text){document.title=title;"
    "var before=store(key,state),done=[];"
    "if(state==='warning')if(before==='clear'||before==='caution'){"
    "if(sound())done.push('sound');if(notify(title,text))done.push('notification');}"
    "document.documentElement.setAttribute('data-alerted',done.join(' '));return done;};"
    "if(store('corvane-armed'))armed();"
    "document.addEventListener('click',arm);"
    "})();</script>";

std::string ScriptString(const std::string& text)
{
    return JsonString(text, "<>&'");
}

std::string PageAlertCall(const WarningFigures& w, const Units& units)
{
    if (!w.shown) return "";
    return std::string("<script>corvaneAlert(") + ScriptString(WarningStateName(w.state.state)) + "," +
           ScriptString(WarningTitle(w, units)) + "," + ScriptString(WarningBanner(w, units)) + ");</script>";
}
