// The SMS web service for the tests: a SOAP service of ours on Debian's
// python3-spyne, run by the system's /usr/bin/python3 on the loopback
// address, with its description at "/SMSWS/webservice/xSMSWebService.wsdl".
// It offers SendSMS (eleven texts) and DeleteSMS (seven), records every
// call's arguments and answers by script. It leaves when the object goes or
// the test program dies (its standard input closes).
//
//   SmsSoapTestService service;
//   ASSERT_TRUE(service.Running()) << service.Error();
//   service.Script({SmsSoapTestService::Text("return_value:True;...")});
//   client.Init(service.WsdlUrl());
//   service.Calls()[0].args
#pragma once
#include "tests/support/PythonServerProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

// Test and service share three files in dir_: Script() writes the answers, the service shortens
// that list as calls use it up, appends one JSON line per call to the log that Calls() reads, and
// keeps the busy file while a delayed answer sleeps. A test may therefore change the answers
// between calls without a restart. A new Script() does not empty the log.
class SmsSoapTestService : public PythonTestServer {
 public:
  // soapAction is the header as it came, with any quotes the client put round it. A null argument
  // is logged as "", so it cannot be told from an empty one here.
  struct Call {
    QString operation, soapAction;
    QStringList args;
  };

  SmsSoapTestService() {
    // The keys answers, log and busy are the ones the script looks up in cfg, so a key renamed
    // here has to be renamed there too.
    Launch(kScript, {},
           {{QStringLiteral("answers"), AnswersFile()},
            {QStringLiteral("log"), dir_.filePath(QStringLiteral("calls.log"))},
            {QStringLiteral("busy"), dir_.filePath(QStringLiteral("busy"))}},
           QStringLiteral("the SOAP test service (is python3-spyne installed? run scripts/install-deps)"));
  }

  QString WsdlUrl() const {
    // The script binds port 0 and prints the port it was given, so the number can differ from run
    // to run. The path has to equal WSDL_PATH in the script: a GET of another path gets a 404.
    return QStringLiteral("http://127.0.0.1:%1/SMSWS/webservice/xSMSWebService.wsdl").arg(Port());
  }

  // Answers, one per call in order; the last one is given again and again.
  static QJsonObject Text(const QString& answer, double delaySeconds = 0) {
    // A delay of 0 is false to the script, so no busy file appears. With 1.5 the call is logged
    // first, then the busy file stands for a second and a half before the text goes out.
    return {{QStringLiteral("text"), answer}, {QStringLiteral("delay"), delaySeconds}};
  }
  static QJsonObject SoapFault(const QString& code, const QString& text, const QString& detail) {
    // The script unpacks the array by position, so the order counts. The detail reaches the client
    // under the name "reason".
    return {{QStringLiteral("fault"), QJsonArray{code, text, detail}}};
  }
  // A reply that is no SOAP envelope (a proxy's page, say).
  static QJsonObject Garbage(const QString& body) { return {{QStringLiteral("raw"), body}}; }
  // A reply that promises its whole length and ends a third of the way, the
  // connection closed.
  static QJsonObject CutOff() { return {{QStringLiteral("cut"), true}}; }
  // The service ends at this call, answering nothing.
  static QJsonObject Stop() { return {{QStringLiteral("stop"), true}}; }
  // Replaces whatever answers are left. After Script({a, b}) the first call takes a and leaves
  // [b]; later calls all get b. With an empty list, or before the first Script(), calls are
  // answered with the script's OK text.
  void Script(const QList<QJsonObject>& answers) {
    QJsonArray list;
    for (const QJsonObject& a : answers) list.append(a);
    // The new list takes its place only at commit(), so the service, which opens this file at each
    // POST, does not meet a half-written one.
    QSaveFile f(AnswersFile());
    f.open(QIODevice::WriteOnly);
    f.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    f.commit();
  }

  // Whether the service is still inside a delayed answer; it serves one
  // call at a time, so the next waits until then.
  bool Busy() const { return QFile::exists(dir_.filePath(QStringLiteral("busy"))); }

  // Gives the calls since the start, oldest first. A call is logged before its delay, fault or
  // stop, so it shows here while Busy() is still true and after Stop() has ended the service.
  QList<Call> Calls() const {
    QList<Call> calls;
    QFile log(dir_.filePath(QStringLiteral("calls.log")));
    if (!log.open(QIODevice::ReadOnly)) return calls;
    for (const QByteArray& line : log.readAll().split('\n')) {
      // Each record ends in a line feed, so the last piece of the split is empty. A line feed
      // inside a message is escaped by json.dumps and does not break the record in two.
      if (line.trimmed().isEmpty()) continue;
      const QJsonObject o = QJsonDocument::fromJson(line).object();
      Call c{o.value(QStringLiteral("op")).toString(), o.value(QStringLiteral("action")).toString(), {}};
      for (const QJsonValue& v : o.value(QStringLiteral("args")).toArray()) c.args << v.toString();
      calls << c;
    }
    return calls;
  }

 private:
  QString AnswersFile() const { return dir_.filePath(QStringLiteral("answers.json")); }

  // route() looks at the next answer for a POST and takes it only if it is raw or cut;
  // broken_reply() then bypasses spyne and reads the call out of the body itself. Other answers
  // stay in the list until answer() takes them. A request that fails spyne's schema check does not
  // get as far as answer(), so it is neither logged nor costs an answer. The port is printed after
  // the socket is bound, so its reader can connect at once. For CutOff(), a reply of 300 bytes
  // would announce 300 and send 100.
  static constexpr const char* kScript = R"PY(
import json, logging, os, sys, threading, time
import xml.etree.ElementTree as ET
from wsgiref.simple_server import make_server, WSGIRequestHandler
from spyne import Application, ServiceBase, Unicode, rpc
from spyne.model.fault import Fault
from spyne.protocol.soap import Soap11
from spyne.server.wsgi import WsgiApplication
logging.disable(logging.CRITICAL)
cfg = json.loads(sys.stdin.readline())
WSDL_PATH = '/SMSWS/webservice/xSMSWebService.wsdl'
OK = 'return_value:True;result_code:0;result_msg:;unique_num:1;a:;b:;c:;error_code:;error_msg:'

def record(op, args, action):
    with open(cfg['log'], 'a', encoding='utf-8') as log:
        log.write(json.dumps({'op': op, 'args': ['' if a is None else a for a in args], 'action': action}) + '\n')

def next_item(take=lambda item: True):
    # The script's first answer, taken off it unless it is the last.
    try:
        with open(cfg['answers'], encoding='utf-8') as f:
            items = json.load(f)
    except FileNotFoundError:
        return None
    if not items or not take(items[0]):
        return None
    if len(items) > 1:
        with open(cfg['answers'] + '.new', 'w', encoding='utf-8') as f:
            json.dump(items[1:], f)
        os.replace(cfg['answers'] + '.new', cfg['answers'])
    return items[0]

def answer(ctx, op, args):
    record(op, args, ctx.transport.req_env.get('HTTP_SOAPACTION', ''))
    item = next_item() or {'text': OK}
    if item.get('stop'):
        os._exit(0)
    if item.get('delay'):
        open(cfg['busy'], 'w').close()
        time.sleep(item['delay'])
        os.remove(cfg['busy'])
    if 'fault' in item:
        code, text, detail = item['fault']
        raise Fault(faultcode=code, faultstring=text, detail={'reason': detail})
    return item['text']

class SmsService(ServiceBase):
    @rpc(*([Unicode] * 11), _returns=Unicode,
         _args=('UserID', 'UserPwd', 'UserDNS', 'CallBackNo', 'ReceiveNo', 'Message', 'Subject',
                'SendTime', 'Etc1', 'Etc2', 'Etc3'))
    def SendSMS(ctx, *args):
        return answer(ctx, 'SendSMS', args)

    @rpc(*([Unicode] * 7), _returns=Unicode,
         _args=('UserID', 'UserPwd', 'UserDNS', 'UniqueNum', 'Etc1', 'Etc2', 'Etc3'))
    def DeleteSMS(ctx, *args):
        return answer(ctx, 'DeleteSMS', args)

app = Application([SmsService], tns='http://sms.test/SMSWS', in_protocol=Soap11(validator='lxml'),
                  out_protocol=Soap11())
service = WsgiApplication(app)

def broken_reply(environ, start_response, item):
    # A reply no SOAP service gives: garbage, or one cut off mid-way.
    body = environ['wsgi.input'].read(int(environ.get('CONTENT_LENGTH') or 0))
    try:
        call = next(iter(ET.fromstring(body).find('{http://schemas.xmlsoap.org/soap/envelope/}Body')))
        record(call.tag.split('}')[-1], [c.text or '' for c in call], environ.get('HTTP_SOAPACTION', ''))
    except Exception:
        record('', [], environ.get('HTTP_SOAPACTION', ''))
    if 'raw' in item:
        start_response('200 OK', [('Content-Type', 'text/xml; charset=utf-8')])
        return [item['raw'].encode('utf-8')]
    whole = ('<?xml version="1.0"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">'
             '<soap:Body><SendSMSResponse><SendSMSResult>' + OK + '</SendSMSResult></SendSMSResponse>'
             '</soap:Body></soap:Envelope>').encode('utf-8')
    # The length of the whole reply is promised, a third of it sent, and the connection closed.
    start_response('200 OK', [('Content-Type', 'text/xml; charset=utf-8'), ('Content-Length', str(len(whole)))])
    return [whole[:len(whole) // 3]]

def route(environ, start_response):
    if environ['REQUEST_METHOD'] == 'POST':
        item = next_item(lambda i: 'raw' in i or 'cut' in i)
        if item:
            return broken_reply(environ, start_response, item)
    if environ['REQUEST_METHOD'] == 'GET':
        if environ.get('PATH_INFO') != WSDL_PATH:
            start_response('404 Not Found', [('Content-Type', 'text/plain')])
            return [b'not found']
        environ['QUERY_STRING'] = 'wsdl'
    return service(environ, start_response)

class Quiet(WSGIRequestHandler):
    def log_message(self, *args):
        pass

server = make_server('127.0.0.1', 0, route, handler_class=Quiet)
print(server.server_port, flush=True)
leave_when_input_closes()
server.serve_forever()
)PY";
};
