#include "report/render/live_page.h"

#include <cmath>

namespace {

// A new stream's first event is the report now, so a stream that comes back
// asks anew. The body is replaced only by a newer report than the one shown,
// so that answers arriving out of order never step back. A body put in
// place runs none of its scripts: after each swap the page's alert is
// called, where the page has one, with the new banner's state, title and
// text, and "corvane-report" fired on the document for any other script.
// No '<' or '&' in it: the page is XHTML as well.
const char* const LIVE_SCRIPT = R"(<script>(function(){
var every=EVERY,stream=null;
function shown(){return Number(document.body.getAttribute('data-version'));}
function check(){var expires=Number(document.body.getAttribute('data-expires'))*1000;
document.documentElement.classList.toggle('stale',Date.now()>expires);}
function load(){fetch('./',{cache:'no-store'}).then(function(r){if(!r.ok)throw r.status;return r.text();})
.then(function(text){var page=new DOMParser().parseFromString(text,'text/html');
if(!(Number(page.body.getAttribute('data-version'))>shown()))return;
document.title=page.title;document.body.replaceWith(document.adoptNode(page.body));check();alertAnew(page.title);
document.dispatchEvent(new CustomEvent('corvane-report'));}).catch(function(){});}
function alertAnew(title){var banner=document.getElementById('warning');
if(banner)if(window.corvaneAlert)window.corvaneAlert(banner.getAttribute('data-state'),title,banner.textContent);}
function listen(){if(stream?stream.readyState!==2:false)return;stream=new EventSource('events');
stream.addEventListener('report',function(e){if(JSON.parse(e.data).version!==shown())load();});}
function again(){listen();load();}
document.addEventListener('visibilitychange',function(){if(!document.hidden)again();});
document.addEventListener('resume',again);
window.addEventListener('pageshow',function(e){if(e.persisted)again();});
document.addEventListener('DOMContentLoaded',function(){check();listen();setInterval(check,every);});
})();</script>)";

// On a phone the banner, first on the page, reads from arm's length.
const char* const PHONE_STYLE = "<style>@media(max-width:600px){body>.banner{font-size:24px;padding:16px 18px}}</style>";

} // namespace

std::string LivePageHead(double checkSeconds)
{
    std::string script = std::string(PHONE_STYLE) + LIVE_SCRIPT;
    const std::string every = std::to_string(std::llround(checkSeconds * 1000));
    script.replace(script.find("EVERY"), 5, every);
    return script;
}

std::string LivePageAttributes(int64_t version, int64_t expiresAt)
{
    return " data-version=\"" + std::to_string(version) + "\" data-expires=\"" + std::to_string(expiresAt) + "\"";
}
